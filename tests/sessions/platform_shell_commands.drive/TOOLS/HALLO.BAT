@ECHO Hallo aus C:\TOOLS
