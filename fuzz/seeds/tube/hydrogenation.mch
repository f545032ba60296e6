! Ethylene hydrogenation: the reaction's rate comes from user kinetics (class 1)
REACTION COMPONENTS = C2H4, H2, C2H6
REACTION MECHANISM
HYD : C2H4 + H2 => C2H6 : USER
END
! One user kinetics class: its two nondiscretized class variables are the
! adsorption constants of ethylene and hydrogen
USER KINETIC CLASSES = 1
USER 1 NONDISCRETIZED CLASS VARIABLES = 2
USER 1 NDCV NAME (1) = KADS_C2H4
USER 1 NDCV NAME (2) = KADS_H2
USER 1 NDCV VALUE (1) = 2.0
USER 1 NDCV VALUE (2) = 0.5
