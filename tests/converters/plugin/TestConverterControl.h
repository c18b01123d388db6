/*
 * The test converter is a pass-through: import hands the file's bytes over as RTF, export
 * writes the RTF it receives to the file. Tests set its results and read what it saw
 * through its control block: a file shared between the test and the converter host that
 * loads the converter, named by the environment variable below and the variant's name.
 */
#ifndef NIB_TEST_CONVERTER_CONTROL_H
#define NIB_TEST_CONVERTER_CONTROL_H

#include <stdint.h>

#define TEST_CONVERTER_MAX_CHUNKS 64
#define TEST_CONVERTER_CONTROL_DIR "NIB_TEST_CONVERTER_CONTROL_DIR"

/* What the converter does instead of converting. */
enum TestMisbehaviour { TestBehaves = 0, TestCrashes, TestHangs, TestExhaustsMemory, TestPrints };

struct TestConverterControl {
    /* Results to return. */
    int32_t initResult;
    int32_t formatResult;
    int32_t importResult; /* non-zero: fail before delivering anything */
    int32_t exportResult; /* non-zero: fail after reading the whole RTF */
    int32_t misbehave;    /* a TestMisbehaviour, in the conversion call */
    /* What the converter saw. */
    char module[1024];
    char fileName[1024];
    int32_t exportChunks[TEST_CONVERTER_MAX_CHUNKS]; /* the input callback's results */
    int exportChunkCount;
    int initCalls;
    int formatCalls;
};

#endif
