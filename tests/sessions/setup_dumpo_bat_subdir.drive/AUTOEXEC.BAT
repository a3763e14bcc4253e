ECHO Start
