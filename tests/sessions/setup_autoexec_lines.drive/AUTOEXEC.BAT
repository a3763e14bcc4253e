ECHO Zeile mit CR LF

ECHO Zeile nach einer leeren Zeile
ECHO Zeile mit CR alleinECHO Zeile mit LF allein
REM Dumpo
ECHO Dir Dumpo bleibt
Dumpo
DUMPO24H CGA LPT1
ECHO Letzte Zeile ohne Zeilenende