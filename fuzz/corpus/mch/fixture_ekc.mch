REACTION COMPONENTS = CH4, H2O, CO, CO2, H2
REACTION MECHANISM
CO + H2O <=> CO2 + H2
CH4 + H2O => CO + 3*H2 : TEMP
CO + H2O => CO2 + H2 : EQUI
END
EQUILIBRIUM K COEFFICIENTS
 heading
 1 1  1.5 -2.5 3.5 -4.5
 equilibrium-ratio reactions
 rxn eql   c0    c1    c2    c3
 1 1  0.25 0.5 0.75 1.25
 temperature exponents
 rxn  n
 2  1.5
