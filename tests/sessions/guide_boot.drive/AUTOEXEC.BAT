@ECHO OFF
PROMPT $P$G
PATH C:\
Dumpo
