XPID 0
*2,linked at start
END
