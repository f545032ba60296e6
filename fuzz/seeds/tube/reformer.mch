! Methane steam reforming with the water-gas shift
REACTION COMPONENTS = CH4, H2O, CO, H2, CO2
REACTION MECHANISM
SMR : CH4 + H2O <=> CO + 3*H2
WGS : CO + H2O <=> CO2 + H2
DSR : CH4 + 2*H2O <=> CO2 + 4*H2
END
! Rates per mass of catalyst in molar concentrations:
!   r = exp(ln A - 1000 E / T) (forward - products / K),
!   ln K = 0.01 multiplier (c0 + c1/T + c2/T^2 + c3/T^3),
! with T in K, concentrations in kmol/m3 and time in hours
REACTION DRIVING FORCE UNITS = KMOL/M3
ACTIVATION ENERGY TEMPERATURE UNITS = K
RATE CONSTANT TIME SCALE = H
KINETIC PARAMETER DATA
 rxn   ln A     E/1000
 1     37.56    28.88
 2     16.15     8.07
 3     40.70    29.34
 equilibrium constants in molar concentrations
 rxn rev    c0        c1       c2   c3
 1   1     20.106  -25542.0   0.0  0.0
 2   2     -4.03     4450.0   0.0  0.0
 3   3     16.076  -21092.0   0.0  0.0
 multipliers
 1  100.0
 2  100.0
 3  100.0
 end of the kinetic parameter data
