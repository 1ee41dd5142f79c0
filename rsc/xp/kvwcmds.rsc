// The drawing-commands plug-in's own texts, numbered from its text base.
XPID 4101

// The line commands' prompts: the first point of a chain, then each next point.
*1 First point of line:
*2 Next point (Enter to finish):

// The text commands' prompts: a place, the corners of a box, a tag's name,
// typing into a box, a paragraph's width and height, a line of text and
// where it goes.
*14 Position:
*17 First corner:
*18 Opposite corner:
*47 Text:
*48 Type the text (Shift+Enter or Esc to finish):
*52 Width:
*53 Height:
*65 Tag name:
*87 Position (Enter for the next line):

END
