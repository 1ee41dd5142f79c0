// The drawing-commands plug-in's own texts, numbered from its text base.
XPID 4101

// The line commands' prompts: the first point of a chain, then each next point.
*1 First point of line:
*2 Next point (Enter to finish):

// Turning, scaling, mirroring and stretching a selection. Texts 32 and 35
// place the remembered factor and angle at %1.
*31 Select objects to scale:
*32 Scale factor <%1>:
*33 Base point:
*34 Select objects to rotate:
*35 Rotation angle <%1>:
*36 Centre of rotation:
*37 Second point of the axis (Enter for vertical):
*40 Turn from point:
*41 Turn to point:
*76 Stretch to point:
*77 First point of mirror line:
*78 Second point of mirror line:

END
