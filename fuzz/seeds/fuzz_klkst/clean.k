K 2001 Kaserne N 4711                AZ-17/3        1         2001-05-03
K Kaserne   0815      12345          60.3           StBA Nord 55   Altbestand
KS 1S1        ALT1       3512345.12 5812345.340   102.500 0 Kontrollschacht
KS 2          R D 0.62 0.62R 1.00 1.00   1.00 1.00 1.20  100.001 31975Beton
KS 3          B                   1           N0
KS 1S2                   3512375.00 5812360.000   101.30  0
KS 2          E B                                         98.00   1980
KS 3                                           2
KH 1H1001               S1        S2          100.10   98.20               33.41
KH 2          0     B    1975 Hauptstraﬂe
KH 3
