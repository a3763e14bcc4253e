@ECHO OFF
ECHO Treiber fÅr den Drucker an LPT2
DUMPO24H CGA LPT2
