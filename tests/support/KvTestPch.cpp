// Carries the precompiled test-library headers that every test program
// reuses; it is built with the test programs' own options so that
// the header matches them, and is never run.
int main()
{
    return 0;
}
