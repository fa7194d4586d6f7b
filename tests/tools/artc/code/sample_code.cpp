// The sample package's code: one symbol, so that a test can see the module went in whole.

extern "C" int artcSampleAnswer() {
    return 42;
}
