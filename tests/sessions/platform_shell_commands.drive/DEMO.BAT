@ECHO OFF
SET FARBE=blau
PATH \tools;C:\
PATH
SET
CD SUB
TYPE notiz.txt
DIR Z*
CD ..
PROMPT [$P]
ECHO ON
VER
HALLO
