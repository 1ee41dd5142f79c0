XPID 0
*1,linked
END
