@ECHO ON
:WEITER
IF NOT EXIST INSTALL.EXE GOTO FEHLER
INSTALL
REM Ab hier schreibt INSTALL
ECHO alter Rest 1
ECHO alter Rest 2
ECHO alter Rest 3
ECHO alter Rest 4
ECHO alter Rest 5
ECHO alter Rest 6
ECHO alter Rest 7
ECHO alter Rest 8
