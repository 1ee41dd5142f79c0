// This program's own table pointer, under the name every deliverable gives
// its own and with default visibility, as a program written without the
// define macro would have it. The loader makes such a definition the one
// every library's reference to the name finds; basekit must keep reaching
// its table all the same.
struct IMObject;
IMObject** pgp = nullptr;
