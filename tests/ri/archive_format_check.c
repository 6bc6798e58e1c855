/* Must not compile cleanly: the format attribute of RiArchiveRecord lets the
 * compiler see that "%d" is given a string. CTest passes when the compiler's
 * format warning appears. */
#include "ri/ri.h"

void WriteFrameNumber(void) { RiArchiveRecord("comment", "frame %d", "not a number"); }
