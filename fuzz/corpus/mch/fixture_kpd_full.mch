REACTION COMPONENTS = CH4, H2O, CO, CO2, H2
REACTION MECHANISM
CO + H2O <=> CO2 + H2
CH4 + H2O => CO + 3*H2 : TEMP
CH4 + 2*H2O <=> CO2 + 4*H2 : TEMP
CO + H2O => CO2 + H2 : EQUI
END
KINETIC PARAMETER DATA
 rxn   ln A    Ea
 1     11.5    8000.0
 7     21.5,   9000.0
 3     31.5    7000.0   ignored
 equilibrium constants of the reversible reactions
 rxn rev   c0    c1    c2    c3
 1   1     1.5  -2.5   3.5  -4.5
 3   2     5.5  -6.5   7.5  -8.5
 multipliers
 1  10.0
 3  30.0
 equilibrium-ratio reactions
 rxn eql   c0    c1    c2    c3
 1   1     0.25  0.5   0.75  1.25
 multipliers
 1  2.5
 temperature exponents
 rxn  n
 2   1.5
 3  -0.5
 end of the kinetic parameter data
