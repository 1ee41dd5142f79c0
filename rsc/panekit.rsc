// The framework's own resources: texts, the images of the user interface
// and small data files, all addressed by number.
XPID 0

// Stock round images drawn behind buttons and tabs.
IMAGE 51 "round1w.png"
IMAGE 52 "round2w.png"
IMAGE 53 "round3w.png"
IMAGE 54 "round4w.png"
IMAGE 55 "round5w.png"
IMAGE 56 "round6w.png"
IMAGE 61 "round1ws.png"
IMAGE 62 "round2ws.png"
IMAGE 63 "round3ws.png"
IMAGE 64 "round4ws.png"
IMAGE 68 "round1wt.png"
IMAGE 71 "hround1w.png"
IMAGE 72 "hround2w.png"
IMAGE 73 "hround3w.png"
IMAGE 74 "hround4w.png"
IMAGE 75 "hround5w.png"
IMAGE 76 "hround6w.png"

// Pictures of the user interface: caption buttons, check and radio marks,
// drives and folders, tree expanders, scroll arrows and page orientations.
IMAGE 2 "close.bmp"
IMAGE 8 "chkno.bmp"
IMAGE 9 "chkyes.bmp"
IMAGE 10 "rbtnno.bmp"
IMAGE 11 "rbtnyes.bmp"
IMAGE 12 "folder.bmp"
IMAGE 13 "uplevel.png"
IMAGE 19 "logo.bmp"
IMAGE 22 "portrait.ico"
IMAGE 23 "lndscape.ico"
IMAGE 24 "floppy.bmp"
IMAGE 25 "cdrom.bmp"
IMAGE 26 "network.bmp"
IMAGE 27 "disk.bmp"
IMAGE 28 "nestp.png"
IMAGE 29 "nestm.png"
IMAGE 31 "verify.png"
IMAGE 33 "minimize.bmp"
IMAGE 34 "cmenubkgnd.png"
IMAGE 39 "domax.ico"
IMAGE 40 "dounmax.ico"
IMAGE 42 "rbedit.ico"
IMAGE 44 "markitem.png"
IMAGE 67 "cmenubkgnd2.png"
IMAGE 78 "UpArrow.png"
IMAGE 79 "DownArrow.png"
IMAGE 91 "LeftArrow.png"
IMAGE 92 "RightArrow.png"
IMAGE 1502 "DarkCkNo.png"
IMAGE 1503 "DarkCkYes.png"
IMAGE 1504 "DarkRbNo.png"
IMAGE 1505 "DarkRbYes.png"

// Texts of the standard dialogs and the caption buttons.
*403 Version: 
*416 Open
*417 Create
*418 Save
*419 Rename 
*420 Open File
*421 Create New File
*422 Save File As
*423 Rename File
*424 Switch to File (Open new file and close old file)
*425 About Marblenote
*426 About Marblenote Home Edition
*428 About Korvane
*430 0-All Files
*431 0+All Drawings
*450 Document Properties: %1
*460 Close
*461 Maximize
*462 Minimize
*485 Restore Down

// Layouts of the standard boxes: each opens its dialog on the first line
// and makes the dialog's controls between the braces.
MLTEXT 119
DIALOG2,900,500,200,"Verify Operation",MODAL
{
IMAGE,500,PARENT,20,54,64,64,0,"",NOFRAME
LABEL2,510,PARENT,120,34,360,100,0,"This operation is dangerous. Are you sure?",WRAP
PUSHBUTTON,520,PARENT,180,160,60,24,0,"Yes",ENDDLG
PUSHBUTTON,521,PARENT,260,160,60,24,0,"No!",ENDDLG
}
END
*
MLTEXT 120
DIALOG2,900,500,200,"Alert Message",MODAL
{
IMAGE,500,PARENT,20,54,64,64,0,"",NONE
LABEL2,510,PARENT,120,34,-20,-44,0,"Alert message",WRAP
PUSHBUTTON,598,PARENT,220,-34,60,24,0,"Ok",ENDDLG
}
END
*
MLTEXT 121
DIALOG2,900,340,200,"Alert Message",MODAL
{
LABEL2,510,PARENT,20,34,-20,-44,0,"Alert message",WRAP
PUSHBUTTON,598,PARENT,140,-34,60,24,0,"Ok",ENDDLG
}
END
*
// general ask a question or get a value dialog
MLTEXT 133
DIALOG2,800,400,164,"Ask",NONMODAL
{
LABEL2,100,PARENT,10,25,-10,95,0,"Question:",WRAP
EDIT,110,PARENT,10,85,370,24,0,""
PUSHBUTTON,120,PARENT,120,120,120,24,0,"No",NONE
PUSHBUTTON,130,PARENT,260,120,120,24,0,"Yes",NONE
}
END
*
MLTEXT 136
DIALOG2,900,620,400,"Status:",MODAL
{
MLTEXT,500,PARENT,10,26,-10,-10,0
}
END
*
// HTML Message Box: the web control comes from the outside web component
MLTEXT 148
DIALOG2,900,794,535,"HTML Message",MODAL+EMBEDCTLS
{
WEBCTL,500,ALL,1,1,-1,-1,0,""
}
END
*

// The bidirectional class of every UTF-16 code unit.
DATA 90 "bidiclass.dat"

END
