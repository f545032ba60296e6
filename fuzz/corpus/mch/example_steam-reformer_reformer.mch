! Methane steam reforming with the water-gas shift
REACTION COMPONENTS = CH4, H2O, CO, H2, CO2
REACTION MECHANISM
SMR : CH4 + H2O <=> CO + 3*H2
WGS : CO + H2O <=> CO2 + H2
DSR : CH4 + 2*H2O <=> CO2 + 4*H2
END
