ECHO vor der Endemarke
Dumpo
ECHO auch vor der Endemarke
ECHO hinter der Endemarke
Dumpo
