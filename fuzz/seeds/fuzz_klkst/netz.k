K 2001 Kaserne N 4711                AZ-17/3        1         2001-05-03
K Kaserne   0815      12345          60.3           StBA Nord 55   Altbestand
KS 1S1        ALT1       3512345.12 5812345.340   102.500 0 Kontrollschacht
KS 2          R D 0.62 0.62R 1.00 1.00   1.00 1.00 1.20  100.001 31975Beton
KS 3          B                   1           N0
KS 1S2                   3512375.00 5812360.000           0
KS 2          E B                                         98.00   1980
KS 3                                           2
KS 1S3                   3512400.00 5812380.00    101.00  1
XX 2          R                                           99.00
KS 3
KH 1H1001     HA1       S1        S2          100.10   98.2000 0 300 300   33.41
KH 2          0M  1 B    1975 Hauptstraße
KH 3          T1
KH 1H1002               S2        S9999        98.10   97.50               12.00
KH 2          0     STZ  1980
KH 3
KT   T1     120.0
ST 1RUEB1              1   01           Regenrückhaltebecken
ST 2RUEB1                       1  3512500.00  5812400.00
ST 3RUEB1                 120.0                                      450.0
ST 4RUEB1                                   1 1 2
ST 5RUEB1              Betonbau GmbH
ST 1XX1                9
