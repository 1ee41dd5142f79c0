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

// The bidirectional class of every UTF-16 code unit.
DATA 90 "bidiclass.dat"

END
