// The code of the downloaded test level: it answers with the number of the level it was built as.
extern "C" int tamboril_test_level() {
    return 6;
}
