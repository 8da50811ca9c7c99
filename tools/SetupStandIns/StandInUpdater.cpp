// A stand-in for the common-controls updater: it has its version block and
// updates nothing.
int main()
{
    return 0;
}
