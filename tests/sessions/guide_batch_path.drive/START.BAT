@ECHO OFF
REM Eigene Stapeldateien stehen in C:\BAT
SET DRUCKER=LPT2
PATH C:\BAT;C:\
SET
DRUCK
