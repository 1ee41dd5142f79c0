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
IMAGE 32 "nodrop.png"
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
*445 Can't delete layer - in use
*446 Can't delete permanent layer
*447 Can't hide current layer
*448 Can't lock current layer
*449 Can't delete current layer
*450 Document Properties: %1
*452 Drawing Tools: %1
*460 Close
*461 Maximize
*462 Minimize
*465 Drawing Layers: %1
*466 Entity Edit: %1
*485 Restore Down

// Texts of the fill styles: the names of the eight kinds, the middle row of
// the popup that makes a new style, and the names of new and copied styles.
*467 Continue
*470 Brush Fill
*471 Hatch Fill
*472 Bitmap Fill
*473 Symbol Fill
*474 ACAD Hatch Fill
*475 Gradient Fill
*476 Copy of 
*477 Hollow (No Fill)
*478 Solid Fill
*479 (New Fill Style)
// Texts of the line-style table's new-style popup.
*480 (New Line Style)
*540 Bitmap Pattern
*541 Segment Lengths

// Texts of the command engine: prompts, failures, and the question asked
// before pasted or page text runs commands.
*400 Command [%1]: 
*401 Unknown command: 
*402 Command not valid for current document: 
*413 Works only while a point is asked: 
*433 No web address given: nothing was opened
*404 Pick entities (%1 selected): 
*405 Pick in window (%1 selected): 
*406 New view center: 
*407 Window corner: 
*408 Opposite corner: 
*409 Pick by color (%1 selected): 
*410 Move from point: 
*411 Move to point: 
*412 Dynpan: Shift=zoom, R=roll, P=pitch, Y=yaw, F=forward
*414 Color [dialog]:
*415 Depth [%1]:
*429 Pick Object Id (%1 selected):
*440 Drag origin point:
*441 Pick object:
*442 Pick object to resize:
*443 Resize object:
*444 Left button down to drag view
*451 Pick Edit Object:
*453 Alert dialog title:
*454 Alert dialog text:
*455 Tooltip text:
*456 File name [dialog]:
*457 SWITCH cannot find old document to switch out.
*458 Script name [dialog]:
*459 Layer name [dialog]:
*463 Drag to position
*464 Drag and drop on object
*469 Drag window from any point inside the window
*481 Distance to point:
*482 Pick entities to copy:
*483 Copy from:
*484 Copy to:
*486 Display metadata for entity:
*487 Pick %1 reference entity:
*488 % along:
*489 Distance along:
*490 Bearing to point:
*491 Same X as prior point:
*492 Same Y as prior point:
*493 Same Z as prior point:
*499 Entity to edit:

// The CAD editing commands' prompts: split, break, and the five trims.
*494 Entity to split:
*495 Split at point[pick pt]:
*496 Entity to break:
*497 Break from point[pick pt]:
*498 Break to point:
*543 Entity to trim to:
*544 Entity to trim:
*545 Trim to point:
*546 Trim to Int of:
*547 Trim to Int with:
*548 Trim to length:
*549 Pick bounding entity (%1 selected):
*550 Entity to trim:

*500 New line endpoint:
*501 Angle delta to entity:
*502 Move path node (use LEFT / RIGHT / DEL / INS):
*503 Add node to path (use LEFT / RIGHT / INS):
*504 Starting point: 
*505 Next point: 
*506 Command unsupported 
*507 Sound File Name:
*508 Toolbar Name:
*509 Image center [Send to Clipboard]:
*510 Image edge [SHIFT = move]:
*511 Width in pixels [%1w %2h]:
*512 Height in pixels:
*513 Save image to file[dialog]:
*514 Send to email address [%1]:
*515 URL: 
*516 Insert part at (INS = options):
// The title of the alert that reports a drawing that could not be saved.
*517 Error Saving File
*522 Directory Path [prior path]:
*523 New Directory Name:
*524 New Document Name:
*525 Variable Name:
*526 Text:
*527 Point:
*528 Value:
*529 Distance:
*530 Bearing:
*531 Angle:
*532 Text line:
*533 Pick entities:
*534 Pick Entity:
*535 @ Reference Point:
*536 Fixed distance:
*537 Fixed distance towards point:
*538 Intersect 1st entity:
*539 Intersect with 2nd entity:
*542 Label: 
// The body of a mail that carries a drawing.
MLTEXT 1107
Hello,

the drawing attached to this message was sent to you from Korvane.
Open the attached file in Korvane to view or change it.
*
*2000 Unable to complete command:
*2001 Unable to create entity in this type of document
// The dimension commands' alerts: no circle picked, nothing picked, no
// second line picked.
*2002 You must pick a circle for this command
*2003 You must pick an entity for this command
*2004 You must pick a 2nd entity for this command
// Links join objects of one document only.
*2005 Unable to link objects in different documents
*2006 Unable to find toolbar object: %1
*2007 The view is too large for a live picture: RTPAN redraws the view at each step
*2010 Run these commands?
*2011 The pasted text runs these commands:
*2012 A page outside the program's own pages runs these commands:

// Alerts of the Sheets page.
*518 Can't delete protected sheet
*519 Can't hide current sheet
*520 Can't lock current sheet
*521 Can't delete locked sheet

// Texts of event attributes: the metadata names of their fields, and the
// question an event of a received drawing asks before it reaches outside.
*822 event type
*823 action type
*824 event
*1120 Action from a received drawing
*1121 This drawing was not made here. One of its objects wants to open or run:
*1122 Allow in this drawing
*1123 Cancel

// Layouts of the standard boxes: each opens its dialog on the first line
// and makes the dialog's controls between the braces.
// colour tool dialog
MLTEXT 100
DIALOG2,700,480,432,"Select Color: ",NONMODAL
{
COLORPICK,701,PARENT,20,40,288,288,0,NONE
LABEL2,-1,PARENT,14,338,20,24,0,"R:",NONE
EDIT,702,PARENT,38,338,45,24,0,"0"
LABEL2,-1,PARENT,87,338,20,24,0,"G:",NONE
EDIT,703,PARENT,111,338,45,24,0,"0"
LABEL2,-1,PARENT,160,338,20,24,0,"B:",NONE
EDIT,704,PARENT,184,338,45,24,0,"0"
LABEL2,-1,PARENT,233,338,20,24,0,"A:",NONE
EDIT,712,PARENT,257,338,45,24,0,"0"
LABEL2,-1,PARENT,314,40,46,24,0,"RGBA:",NONE
EDIT,730,PARENT,370,40,90,24,0,"0xffffff"
BUTTON,705,PARENT,321,74,140,33,0,FLAT,"","",NONE
SLIDER2,708,PARENT,326,115,26,174,0,255,0
SLIDER2,709,PARENT,359,115,26,174,0,255,128
SLIDER2,710,PARENT,392,115,26,174,0,255,255
SLIDER2,711,PARENT,425,115,26,174,0,255,255
PUSHBUTTON,713,PARENT,321,304,139,24,0,"Transparent","",NONE
CHECKBOX,707,PARENT,335,338,110,20,0,"Match palette","",NONE
GROUPBOX,-1,PARENT,20,368,440,46,0,"Color selection for:"
RADIOBTN,720,PARENT,40,388,46,20,0,0,"Line","",NONE
RADIOBTN,721,PARENT,90,388,40,20,0,1,"Fill","",NONE
RADIOBTN,722,PARENT,134,388,46,20,0,2,"Text","",NONE
RADIOBTN,723,PARENT,190,388,90,20,0,3,"Background","",NONE
}
END
*
// The 3-D view dialog: the ten standard views, the view's numbers typed,
// its three switches and the button that reads the current window again.
MLTEXT 102
DIALOG2,800,370,356,"Zoom 3d view",NONMODAL
{
PUSHBUTTON,800,PARENT,10,30,110,24,0,"Top",NONE
PUSHBUTTON,808,PARENT,10,56,110,24,0,"2d",NONE
PUSHBUTTON,809,PARENT,10,82,110,24,0,"XY",NONE
PUSHBUTTON,801,PARENT,10,108,110,24,0,"Bottom",NONE
PUSHBUTTON,802,PARENT,10,134,110,24,0,"Left",NONE
PUSHBUTTON,803,PARENT,10,160,110,24,0,"Right",NONE
PUSHBUTTON,804,PARENT,10,186,110,24,0,"Front",NONE
PUSHBUTTON,805,PARENT,10,212,110,24,0,"Back",NONE
PUSHBUTTON,806,PARENT,10,238,110,24,0,"Left Oblique",NONE
PUSHBUTTON,807,PARENT,10,264,110,24,0,"Right Oblique",NONE
LABEL2,-1,PARENT,130,30,75,24,0,"center:",NONE
EDIT,820,PARENT,205,30,155,24,0,"12345,12345,12345"
LABEL2,-1,PARENT,130,60,75,24,0,"width:",NONE
EDIT,821,PARENT,205,60,155,24,0,"12345"
LABEL2,-1,PARENT,130,90,75,24,0,"height:",NONE
EDIT,822,PARENT,205,90,155,24,0,"12345"
LABEL2,-1,PARENT,130,120,75,24,0,"fwd vector:",NONE
EDIT,823,PARENT,205,120,155,24,0,"12345,12345,12345"
LABEL2,-1,PARENT,130,150,75,24,0,"up vector:",NONE
EDIT,824,PARENT,205,150,155,24,0,"12345,12345,12345"
LABEL2,-1,PARENT,130,180,75,24,0,"fov:",NONE
EDIT,825,PARENT,205,180,155,24,0,"45.0"
LABEL2,-1,PARENT,130,210,75,24,0,"fwd offset:",NONE
EDIT,826,PARENT,205,210,155,24,0,"0.0"
CHECKBOX,810,PARENT,130,242,220,16,0,"Perspective view","",NONE
CHECKBOX,811,PARENT,130,264,220,16,0,"Rendered view","",NONE
CHECKBOX,812,PARENT,130,286,220,16,0,"Wireframe view","",NONE
PUSHBUTTON,830,PARENT,10,318,350,26,0,"Capture current window settings",NONE
}
END
*
// The file dialog: the folder path line, the folder list, the name field,
// the file-type list and the two buttons.
MLTEXT 103
DIALOG2,1200,550,376,"Select File",NONMODAL
{
DIRPATH,1230,PARENT,10,35,-10,24,0
DIRLIST,1240,PARENT,10,70,-10,-76,0
LABEL2,-1,PARENT,10,-66,60,24,0,"File name:",NONE
EDIT,1210,PARENT,90,-66,-110,24,0,"test.txt"
LABEL2,-1,PARENT,10,-34,60,24,0,"FileType:",NONE
COMBOBOX,1220,PARENT,90,-34,-110,24,0,220
PUSHBUTTON,1298,PARENT,-100,-66,-10,24,0,"Do This",NONE
PUSHBUTTON,1299,PARENT,-100,-34,-10,24,0,"Cancel",NONE
}
END
*
// The text edit dialog: one rich-text field over the whole dialog.
MLTEXT 105
DIALOG2,1800,960,700,"Edit Text",NONMODAL
{
RTEDIT,600,ALL,0,24,333,119,0
}
END
*
// The about dialog: the program's picture, two lines about its makers, its
// version and the framework's build date.
MLTEXT 111
DIALOG2,800,460,252,"About Program",MODAL
{
IMAGE,500,PARENT,20,54,64,64,0,"",ROUNDED
LABEL2,510,PARENT,100,44,-10,22,0,"Korvane: drafting in two and three dimensions.",NONE
LABEL2,511,PARENT,100,66,-10,22,0,"Made with care by the Korvane developers.",NONE
LABEL2,512,PARENT,100,88,-10,22,0,"Version: 0.00",NONE
LABEL2,513,PARENT,100,110,-10,22,0,"Date: 0.00",NONE
PUSHBUTTON,598,PARENT,190,208,80,26,0,"Ok",ENDDLG
}
END
*
// The preferences dialog: the mouse buttons and four session settings.
MLTEXT 112
DIALOG2,700,342,240,"Preferences",NONMODAL
{
GROUPBOX,710,PARENT,10,25,150,90,0,"Right button:"
RADIOBTN,711,PARENT,20,50,130,16,0,0,"Return/Repeat","",NONE
RADIOBTN,712,PARENT,20,70,130,16,0,1,"Circular popup","",NONE
RADIOBTN,713,PARENT,20,90,130,16,0,2,"Standard popup","",NONE
GROUPBOX,720,PARENT,170,25,160,90,0,"Middle button:"
RADIOBTN,721,PARENT,180,50,140,16,0,0,"Dynamic Pan","",NONE
RADIOBTN,722,PARENT,180,70,140,16,0,1,"Wheel Pan & Zoom","",NONE
CHECKBOX,730,PARENT,10,122,290,16,0,"Display main menu bar","",NONE
CHECKBOX,731,PARENT,10,144,290,16,0,"Save files in compressed format","",NONE
CHECKBOX,732,PARENT,10,166,290,16,0,"Redraw after any editing","",NONE
CHECKBOX,733,PARENT,10,188,290,16,0,"Enable object actions","",NONE
}
END
*
// The drawing tools dialog: the drawing aids, the tracking mode and the
// current grid's settings.
MLTEXT 113
DIALOG2,800,468,312,"Drawing Tools",NONMODAL
{
GROUPBOX,700,PARENT,10,25,110,132,0,"Alignment:"
CHECKBOX,702,PARENT,20,50,90,16,0,"Grid","",NONE
CHECKBOX,703,PARENT,20,70,90,16,0,"Snap","",NONE
CHECKBOX,705,PARENT,20,90,90,16,0,"Ortho Lock","",NONE
CHECKBOX,704,PARENT,20,110,90,16,0,"Attach","",NONE
CHECKBOX,706,PARENT,20,130,90,16,0,"Depth","",NONE
GROUPBOX,710,PARENT,10,165,110,130,0,"Tracking mode:"
RADIOBTN,711,PARENT,20,185,92,16,0,0,"None","",NONE
RADIOBTN,712,PARENT,20,205,92,16,0,1,"Absolute","",NONE
RADIOBTN,713,PARENT,20,225,92,16,0,2,"Relative","",NONE
RADIOBTN,714,PARENT,20,245,92,16,0,3,"Polar","",NONE
RADIOBTN,715,PARENT,20,265,92,16,0,4,"Spherical","",NONE
DATAGRID,721,PARENT,130,36,320,260,0
}
END
*
// The print dialog: the printer, its state and the print options.
MLTEXT 114
DIALOG2,800,474,410,"Print: ",MODAL
{
GROUPBOX,-1,PARENT,10,30,450,266,0,"Printer"
LABEL2,-1,PARENT,20,60,75,24,0,"Name:",NONE
PUSHBUTTON,802,PARENT,370,60,80,24,0,"Properties",NONE
LABEL2,-1,PARENT,20,90,60,24,0,"Status:",NONE
LABEL2,803,PARENT,90,90,280,24,0,"<printer status>",NONE
LABEL2,-1,PARENT,20,120,60,24,0,"Type:",NONE
LABEL2,804,PARENT,90,120,280,24,0,"<printer type>",NONE
LABEL2,-1,PARENT,20,150,60,24,0,"Where:",NONE
LABEL2,805,PARENT,90,150,280,24,0,"<printer port>",NONE
LABEL2,-1,PARENT,20,180,69,24,0,"Comment:",NONE
LABEL2,806,PARENT,90,180,280,24,0,"<printer comments>",NONE
GROUPBOX,-1,PARENT,10,204,450,152,0,"Options"
CHECKBOX,811,PARENT,40,230,160,24,0,"Print white as black","",NONE
CHECKBOX,810,PARENT,40,260,160,24,0,"Print all black","",NONE
CHECKBOX,815,PARENT,40,290,160,24,0,"Print background","",NONE
CHECKBOX,816,PARENT,40,320,160,24,0,"Print grid","",NONE
RADIOBTN,812,PARENT,200,230,100,24,0,0,"Portrait","",NONE
RADIOBTN,813,PARENT,200,260,100,24,0,1,"Landscape","",NONE
IMAGE,814,PARENT,320,238,32,32,0,"",NONE
PUSHBUTTON,898,PARENT,340,370,50,24,0,"Print",ENDDLG+DEFAULT
PUSHBUTTON,899,PARENT,400,370,50,24,0,"Cancel",ENDDLG
COMBOBOX,820,PARENT,90,60,270,24,0,128
}
END
*
// The layers dialog: the buttons that act on every layer above the grid
MLTEXT 115
DIALOG2,800,560,300,"Layers:  ",NONMODAL
{
PUSHBUTTON,810,PARENT,10,35,90,24,0,"Hide All","",NONE
PUSHBUTTON,811,PARENT,110,35,90,24,0,"Show All","",NONE
PUSHBUTTON,812,PARENT,210,35,90,24,0,"Lock All","",NONE
PUSHBUTTON,813,PARENT,310,35,90,24,0,"Unlock All","",NONE
PUSHBUTTON,816,PARENT,410,35,100,24,0,"Purge Unused","",NONE
DATAGRID,801,PARENT,10,70,-10,-10,0
}
END
*
// The object editor: every field of one object as a tag and a value
MLTEXT 116
DIALOG2,1160,640,600,"Edit Entity Data",NONMODAL
{
DATAGRID,600,PARENT,10,30,-10,-10,0
}
END
*
// The quick editor: the object's short field list
MLTEXT 117
DIALOG2,1170,600,400,"Quick Edit",NONMODAL
{
DATAGRID,600,PARENT,10,30,-10,-10,0
}
END
*
// The document properties dialog: the sheet the drawing fills with pages.
MLTEXT 118
DIALOG2,4000,740,420,"Styles and Settings",NONMODAL
{
PSHEET,4001,ALL,0,0,0,0,0,200,LEFT
}
END
*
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
// Brush fill-style editor: the name, the sample and the 8 by 8 pattern
MLTEXT 122
DIALOG2,1600,400,460,"Fill Style Edit: Bitmap Brush",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,30,80,147,147,0
EDITBITS,1603,PARENT,208,80,147,147,0
PUSHBUTTON,1604,PARENT,246,238,60,24,0,"Restore","",NONE
}
END
*
// Hatch fill-style editor: the name, the sample, the current set's
// settings, its segments and the buttons that step through the sets
MLTEXT 123
DIALOG2,1600,400,460,"Fill Style Edit: Hatch Fill",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,30,80,147,147,0
DATAGRID,1603,PARENT,20,270,-20,-20,0
DATAGRID,1604,PARENT,200,80,-20,180,0
PUSHBUTTON,1605,PARENT,20,238,39,24,0,"Next","",NONE
PUSHBUTTON,1606,PARENT,62,238,39,24,0,"Prior","",NONE
PUSHBUTTON,1607,PARENT,104,238,39,24,0,"Add","",NONE
PUSHBUTTON,1608,PARENT,146,238,39,24,0,"Delete","",NONE
}
END
*
// Bitmap fill-style editor: the name, the sample, the image file and the
// fill type, and the browse button
MLTEXT 124
DIALOG2,1600,400,460,"Fill Style Edit: Bitmap Fill",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,30,80,147,147,0
DATAGRID,1603,PARENT,20,250,-20,-20,0
PUSHBUTTON,1604,PARENT,228,140,100,24,0,"Browse Images","",NONE
}
END
*
// Symbol fill-style editor: the name, the sample, the symbol and its
// layout, and the browse button
MLTEXT 125
DIALOG2,1600,400,460,"Fill Style Edit: Symbol Fill",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,30,80,147,147,0
DATAGRID,1603,PARENT,20,250,-20,-20,0
PUSHBUTTON,1604,PARENT,220,140,120,24,0,"Browse Symbols","",NONE
}
END
*
// ACAD hatch fill-style editor: the name and the sample
MLTEXT 126
DIALOG2,1600,400,460,"Fill Style Edit: ACAD Hatch Fill",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,30,80,147,147,0
DATAGRID,1603,PARENT,20,250,-20,-20,0
}
END
*
// Gradient fill-style editor: the name, the sample and the settings
MLTEXT 127
DIALOG2,1600,400,480,"Fill Style Edit: Gradient Fill",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,30,80,147,147,0
DATAGRID,1603,PARENT,20,250,-20,-20,0
}
END
*
// Metadata viewer: the source line of the clicked field above the fields
MLTEXT 128
DIALOG2,1280,758,500,"Object MetaData",NONMODAL
{
EDIT,601,PARENT,10,30,-10,24,0,"(click on item to generate code)"
DATAGRID,600,PARENT,10,60,-10,-10,0
}
END
*
// Command wizard: the class's name and comment above the grid of its states
MLTEXT 129
DIALOG2,1290,758,600,"Command Wizard",NONMODAL
{
LABEL2,-1,PARENT,10,30,120,24,0,"Class Name:",NONE
EDIT,601,PARENT,134,30,300,24,0,"CCmdTest"
PUSHBUTTON,604,PARENT,-140,30,-10,24,0,"Generate code",NONE
LABEL2,-1,PARENT,10,60,120,24,0,"Class Comment:",NONE
EDIT,602,PARENT,134,60,-10,24,0,"(What is this class doing?)"
DATAGRID,600,PARENT,10,94,-10,-10,0
}
END
*
// Dynamic tracking: where the dragged copy is, its rotation and scale, and
// the settings every tracker shares
MLTEXT 130
DIALOG2,3100,265,330,"Dynamic tracking",NONMODAL
{
GROUPBOX,3120,PARENT,10,30,245,150,0,"Tracking"
LABEL2,-1,PARENT,20,55,80,24,0,"Absolute:",NONE
EDIT,3101,PARENT,100,55,145,24,0,""
LABEL2,-1,PARENT,20,85,80,24,0,"Relative:",NONE
EDIT,3102,PARENT,100,85,145,24,0,""
LABEL2,-1,PARENT,20,115,80,24,0,"Rotate XY:",NONE
EDIT,3103,PARENT,100,115,145,24,0,""
LABEL2,-1,PARENT,20,145,80,24,0,"Scale:",NONE
EDIT,3104,PARENT,100,145,80,24,0,""
PUSHBUTTON,3110,PARENT,190,145,55,24,0,"Reset",NONE
GROUPBOX,3121,PARENT,10,190,245,130,0,"Settings"
LABEL2,-1,PARENT,20,215,120,24,0,"Angle increments:",NONE
EDIT,3105,PARENT,150,215,95,24,0,"15"
CHECKBOX,3115,PARENT,20,250,220,16,0,"Use angle snap","",NONE
CHECKBOX,3116,PARENT,20,280,220,16,0,"Group parts on insertion","",NONE
}
END
*
// Bit-pattern line-style editor: the name, the sample, the pattern's bits
// and its numbers
MLTEXT 131
DIALOG2,1600,400,460,"Line Style Edit: Bitmap Pattern",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,20,76,360,24,0
EDITBITS,1603,PARENT,15,120,360,24,0
LABEL2,-1,PARENT,10,150,140,24,0,"Bit pattern:",NONE
EDIT,1605,PARENT,150,150,-20,24,0,"0xffffffff"
LABEL2,-1,PARENT,10,180,140,24,0,"Number of valid bits:",NONE
EDIT,1606,PARENT,150,180,-20,24,0,"1"
LABEL2,-1,PARENT,10,210,140,24,0,"Number of repeats:",NONE
EDIT,1607,PARENT,150,210,-20,24,0,"1"
LABEL2,-1,PARENT,10,240,140,24,0,"Pattern length:",NONE
EDIT,1608,PARENT,150,240,-20,24,0,"1.0"
PUSHBUTTON,1604,PARENT,-80,278,60,24,0,"Restore","",NONE
}
END
*
// Segment-length line-style editor: the name, the sample, the pattern
// length and the lengths one to a line
MLTEXT 135
DIALOG2,1600,400,460,"Line Style Edit: Segment Lengths",MODAL
{
LABEL2,-1,PARENT,10,40,60,24,0,"Style Name:",NONE
EDIT,1601,PARENT,96,40,-20,24,0,"(style name being edited)"
GSAMPLE,1602,PARENT,20,76,360,24,0
LABEL2,-1,PARENT,10,112,140,24,0,"Pattern length:",NONE
EDIT,1604,PARENT,150,112,-20,24,0,"1.0"
LABEL2,-1,PARENT,10,150,120,24,0,"Segment Lengths:",NONE
RTEDIT,1603,PARENT,160,150,-20,150,0
PUSHBUTTON,1605,PARENT,20,310,60,24,0,"Undo","",NONE
PUSHBUTTON,1606,PARENT,-80,310,60,24,0,"Update","",NONE
}
END
*
// palette color editor dialog
MLTEXT 132
DIALOG2,3000,513,470,"Edit Palette Colors: ",NONMODAL
{
LABEL2,-1,PARENT,20,40,60,24,0,"Palette:",NONE
COMBOBOX,3010,PARENT,80,40,260,24,0,100
COLORPICK,3030,PARENT,20,80,320,342,0,NONE
LABEL2,-1,PARENT,353,40,46,24,0,"Index:",NONE
EDIT,3110,PARENT,400,40,88,24,0,"0"
BUTTON,3120,PARENT,358,80,130,33,0,TRAY,"","",NONE
SLIDER,3130,PARENT,356,130,26,280,0,255,0
SLIDER,3140,PARENT,389,130,26,280,0,255,128
SLIDER,3150,PARENT,422,130,26,280,0,255,255
SLIDER,3160,PARENT,455,130,26,280,0,255,255
LABEL2,-1,PARENT,20,430,15,24,0,"R:",NONE
EDIT,3040,PARENT,40,430,40,24,0,"0"
LABEL2,-1,PARENT,90,430,15,24,0,"G:",NONE
EDIT,3050,PARENT,110,430,40,24,0,"0"
LABEL2,-1,PARENT,160,430,15,24,0,"B:",NONE
EDIT,3060,PARENT,180,430,40,24,0,"0"
LABEL2,-1,PARENT,230,430,15,24,0,"A:",NONE
EDIT,3070,PARENT,250,430,40,24,0,"0"
BUTTON,3170,PARENT,308,430,80,24,0,BTN3D,"Undefined","",NONE
BUTTON,3180,PARENT,408,430,80,24,0,BTN3D,"Transparent","",NONE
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
// colour selection dialog
MLTEXT 145
DIALOG2,700,513,430,"Select Color: ",NONMODAL
{
COLORPICK,701,PARENT,20,40,320,342,0,NONE
LABEL2,-1,PARENT,353,40,46,24,0,"Red:",NONE
EDIT,702,PARENT,400,40,88,24,0,"0"
LABEL2,-1,PARENT,353,70,46,24,0,"Green:",NONE
EDIT,703,PARENT,400,70,88,24,0,"0"
LABEL2,-1,PARENT,353,100,46,24,0,"Blue:",NONE
EDIT,704,PARENT,400,100,88,24,0,"0"
LABEL2,-1,PARENT,353,130,46,24,0,"Alpha:",NONE
EDIT,712,PARENT,400,130,88,24,0,"0"
BUTTON,705,PARENT,358,164,130,33,0,TRAY,"","",NONE
SLIDER2,708,PARENT,356,204,26,174,0,255,0
SLIDER2,709,PARENT,389,204,26,174,0,255,128
SLIDER2,710,PARENT,422,204,26,174,0,255,255
SLIDER2,711,PARENT,455,204,26,174,0,255,255
PUSHBUTTON,713,PARENT,20,390,90,24,0,"Transparent",NONE
PUSHBUTTON,799,PARENT,398,390,80,24,0,"Select",NONE
}
END
*
// Find text dialog
MLTEXT 137
DIALOG2,800,400,140,"Find Text",NONMODAL
{
LABEL2,100,PARENT,10,30,-10,95,0,"Text to find:",WRAP
EDIT,110,PARENT,10,60,370,24,0,""
PUSHBUTTON,120,PARENT,120,100,120,24,0,"Find",NONE
PUSHBUTTON,130,PARENT,260,100,120,24,0,"Find All",NONE
}
END
*
// Replace text dialog
MLTEXT 138
DIALOG2,800,400,210,"Replace Text",NONMODAL
{
LABEL2,100,PARENT,10,30,-10,95,0,"Text to find:",WRAP
EDIT,110,PARENT,10,60,370,24,0,""
LABEL2,101,PARENT,10,100,-10,95,0,"Replace text with:",WRAP
EDIT,111,PARENT,10,130,370,24,0,""
PUSHBUTTON,120,PARENT,120,170,120,24,0,"Replace",NONE
PUSHBUTTON,130,PARENT,260,170,120,24,0,"Replace All",NONE
}
END
*
// Symbol picker: the symbol definitions as pictures
MLTEXT 140
DIALOG2,1600,400,460,"Pick Symbol",MODAL
{
GTHUMBNAILS,1610,ALL,0,24,-1,-1,0
}
END
*
// Layer selection dialog: the layers by name
MLTEXT 141
DIALOG2,1700,300,400,"Select Layer",NONMODAL
{
DATAGRID,600,ALL,0,24,-1,-1,0
}
END
*
// Fill-style selection dialog: the fill styles by name
MLTEXT 142
DIALOG2,1700,300,400,"Select Fill Style",NONMODAL
{
DATAGRID,600,ALL,0,24,-1,-1,0
}
END
*
// Font selection dialog: the fonts by name
MLTEXT 143
DIALOG2,1700,300,400,"Select Font",NONMODAL
{
DATAGRID,600,ALL,0,24,-1,-1,0
}
END
*
// Fill-style selection dialog: the fill styles by sample
MLTEXT 144
DIALOG2,1700,300,400,"Select Fill Style",NONMODAL
{
GTHUMBNAILS,1710,ALL,0,24,-1,-1,0
}
END
*
// Line-style selection dialog: the line styles by name
MLTEXT 146
DIALOG2,1700,300,400,"Select Line Style",NONMODAL
{
DATAGRID,600,ALL,0,24,-1,-1,0
}
END
*
// Line-style selection dialog: the line styles by sample
MLTEXT 147
DIALOG2,1700,300,400,"Select Line Style",NONMODAL
{
GTHUMBNAILS,1710,ALL,0,24,-1,-1,0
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
// Sheet selection dialog: the sheets by name
MLTEXT 149
DIALOG2,1700,300,400,"Select Sheet",NONMODAL
{
DATAGRID,600,ALL,0,24,-1,-1,0
}
END
*
// Display name of a link reference's reference type field.
*815,reference type
// Drawing Tools property page: the drawing-tool switches, the tracking
// mode and the current grid's settings
MLTEXT 901
GROUPBOX,700,PARENT,10,5,118,132,0,"Alignment:"
CHECKBOX,702,PARENT,20,30,90,16,0,"Grid","",NONE
CHECKBOX,703,PARENT,20,50,90,16,0,"Snap","",NONE
CHECKBOX,705,PARENT,20,70,90,16,0,"Ortho Lock","",NONE
CHECKBOX,704,PARENT,20,90,90,16,0,"Attach","",NONE
CHECKBOX,706,PARENT,20,110,90,16,0,"Depth","",NONE
GROUPBOX,710,PARENT,10,145,118,130,0,"Tracking mode:"
RADIOBTN,711,PARENT,20,167,92,16,0,0,"None","",NONE
RADIOBTN,712,PARENT,20,187,92,16,0,1,"Absolute","",NONE
RADIOBTN,713,PARENT,20,207,92,16,0,2,"Relative","",NONE
RADIOBTN,714,PARENT,20,227,92,16,0,3,"Polar","",NONE
RADIOBTN,715,PARENT,20,247,92,16,0,4,"Spherical","",NONE
DATAGRID,721,PARENT,140,14,-20,-20,0
END
*
// Field-grid property page: one data grid of tags and values
MLTEXT 902
DATAGRID,600,PARENT,10,10,-20,-18,0
END
*
// Layers property page: the buttons that act on every layer above the grid
MLTEXT 903
PUSHBUTTON,810,PARENT,10,15,90,24,0,"Hide All","",NONE
PUSHBUTTON,811,PARENT,110,15,90,24,0,"Show All","",NONE
PUSHBUTTON,812,PARENT,210,15,90,24,0,"Lock All","",NONE
PUSHBUTTON,813,PARENT,310,15,90,24,0,"Unlock All","",NONE
PUSHBUTTON,816,PARENT,410,15,100,24,0,"Purge Unused","",NONE
DATAGRID,801,PARENT,10,50,-10,-10,0
END
*
// View Data property page: the view's fields in one data grid
MLTEXT 904
DATAGRID,600,PARENT,10,10,-10,-10,0
END
*
// Fill Styles property page: the add button and the style samples
MLTEXT 905
PUSHBUTTON,1400,PARENT,10,10,140,24,0,"Add New Fill Style","",NONE
LABEL2,-1,PARENT,170,10,100,24,0,"Right-click style for options",NONE
GTHUMBNAILS,1410,PARENT,10,44,-10,-10,0
END
*
// Line Styles property page: the add button and the style samples
MLTEXT 906
PUSHBUTTON,1500,PARENT,10,10,140,24,0,"Add New Line Style","",NONE
LABEL2,-1,PARENT,170,10,100,24,0,"Right-click style for options",NONE
GTHUMBNAILS,1510,PARENT,10,44,-10,-10,0
END
*
// Fonts property page: the combo that adds a font and the fonts' grid
MLTEXT 907
COMBOBOX,1601,PARENT,10,10,-20,24,0,420
DATAGRID,1610,PARENT,10,44,-10,-10,0
END
*
// The empty property pages: nothing on them
MLTEXT 908
END
*
// UI Style Settings page: the style sets above the grid
MLTEXT 909
LABEL2,-1,PARENT,10,10,90,24,0,"Load UI Style:",NONE
COMBOBOX,610,PARENT,120,10,-10,24,0,220
DATAGRID,600,PARENT,10,44,-10,-44,0
PUSHBUTTON,620,PARENT,10,-34,160,24,0,"Save UI Style Changes","",NONE
PUSHBUTTON,630,PARENT,-130,-34,-10,24,0,"Restore Defaults","",NONE
END
*
// Sheets property page: the buttons that act on every sheet, how sheets
// behave, and the grid of sheets
MLTEXT 910
PUSHBUTTON,810,PARENT,10,15,90,24,0,"Hide All","",NONE
PUSHBUTTON,811,PARENT,110,15,90,24,0,"Show All","",NONE
PUSHBUTTON,812,PARENT,210,15,90,24,0,"Lock All","",NONE
PUSHBUTTON,813,PARENT,310,15,90,24,0,"Unlock All","",NONE
PUSHBUTTON,816,PARENT,410,15,120,24,0,"Add New Sheet","",NONE
LABEL2,-1,PARENT,15,45,60,24,0,"Sheets are:",NONE
RADIOBTN,817,PARENT,105,50,55,16,0,1,"Pages","",NONE
RADIOBTN,818,PARENT,170,50,100,16,0,0,"Ordered layers","",NONE
DATAGRID,801,PARENT,10,76,-10,-10,0
END
*
// Grids property page: the add button and the grids' grid
MLTEXT 911
PUSHBUTTON,1601,PARENT,10,10,120,24,0,"Add New Grid","",NONE
DATAGRID,1610,PARENT,10,44,-10,-10,0
END
*
// Listings of attributes, one text per kind; each ends with its line end
// so that the listings of several attributes stand on lines of their own.
MLTEXT 1100
Attribute: Tooltip
    Text: %1
*
MLTEXT 1101
Attribute: Notify List - %1 links
*
MLTEXT 1102
    Notify object id: %1
*
MLTEXT 1103
Attribute: Link Reference
    useid: %1 refid: %2 reftype: %3
    parm: %4
    point: %5
*
MLTEXT 1104
Attribute: Event Action
    eventtype: %1
    actiontype: %2
    script: %3
*
MLTEXT 1105
Attribute: Tag
    Tag: %1
    Value: %2
*
MLTEXT 1106
Attribute: Toolbar
    Name: %1
    Window width: %2
    Window height: %3
*

// The bidirectional class of every UTF-16 code unit.
DATA 90 "bidiclass.dat"

END
