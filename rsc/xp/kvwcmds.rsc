// The drawing-commands plug-in's own texts, numbered from its text base.
XPID 4101

// The line commands' prompts: the first point of a chain, then each next point.
*1 First point of line:
*2 Next point (Enter to finish):

END
