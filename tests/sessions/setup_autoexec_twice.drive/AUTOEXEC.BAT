ECHO Erste Zeile
ECHO Zweite Zeile
