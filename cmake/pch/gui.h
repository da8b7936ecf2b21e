// The toolkit as the views include it, and the standard library.
#include "std.h"
#include "view/wxcompat.h"
