@ECHO OFF
ECHO %0: Treiber fÅr den Drucker an %1
DUMPO24H CGA %1
