@ECHO OFF
ECHO vorher
PAUSE
ECHO nachher
