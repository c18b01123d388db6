/*
 * The interface between Nib and its text converter plug-ins.
 *
 * A converter is a shared library exporting, with C linkage, any of the four entry points
 * below. Nib hands it file names, class names and the transfer buffer as handles of
 * global memory blocks that Nib allocates; the converter reaches their bytes with
 * GlobalLock/GlobalUnlock, which call back into Nib through the block itself, so a plug-in
 * needs no symbol from the editor.
 *
 * Import: Nib calls ForeignToRtf32; the converter fills the transfer buffer with RTF, at
 * most its size at a time, and calls the output callback with the number of bytes, as often
 * as needed. Export: Nib calls RtfToForeign32; the converter calls the input callback, which
 * fills the buffer with the next RTF bytes and returns their number, 0 at the end.
 */
#ifndef NIB_CONVERTER_API_H
#define NIB_CONVERTER_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Global memory -------------------------------------------------------------------- */

typedef struct NibGlobalBlock* HGLOBAL;

struct NibGlobalOps {
    void* (*lock)(HGLOBAL block);
    int (*unlock)(HGLOBAL block);
    size_t (*size)(HGLOBAL block);
    /* Resizes in place (the handle stays the same); new bytes are zero. Null on failure. */
    HGLOBAL (*reAlloc)(HGLOBAL block, size_t bytes);
};

/* Every block starts with the table of its operations. */
struct NibGlobalBlock {
    const struct NibGlobalOps* ops;
};

static inline void* GlobalLock(HGLOBAL h) {
    return h ? h->ops->lock(h) : NULL;
}
static inline int GlobalUnlock(HGLOBAL h) {
    return h ? h->ops->unlock(h) : 0;
}
static inline size_t GlobalSize(HGLOBAL h) {
    return h ? h->ops->size(h) : 0;
}
static inline HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes) {
    return h ? h->ops->reAlloc(h, bytes) : NULL;
}

/* ---- Results --------------------------------------------------------------------------- */

typedef int32_t FCE;

#define fceNoErr 0
#define fceOpenInFileErr (-1)
#define fceReadErr (-2)
#define fceOpenConvErr (-3)
#define fceWriteErr (-4)
#define fceInvalidFile (-5)
#define fceOpenExceptErr (-6)
#define fceWriteExceptErr (-7)
#define fceNoMemory (-8)
#define fceInvalidDoc (-9)
#define fceDiskFull (-10)
#define fceDocTooLarge (-11)
#define fceOpenOutFileErr (-12)
#define fceUserCancel (-13)
#define fceWrongFileType (-14)
/* The program a converter relies on (an office suite) is not installed. */
#define fceHelperMissing (-100)

/* ---- Entry points ---------------------------------------------------------------------- */

/* Both callbacks: a byte count and a percentage done (ignored). */
typedef int32_t (*PFN_RTF)(int32_t cchBuff, int32_t nPercent);

/* Non-zero: ready. hwnd is the editor's window, szModule its path in upper case. */
typedef int32_t (*PFN_InitConverter32)(void* hwnd, char* szModule);
/* Non-zero: the file is in the converter's format. */
typedef FCE (*PFN_IsFormatCorrect32)(HGLOBAL ghszFile, HGLOBAL ghszClass);
typedef FCE (*PFN_ForeignToRtf32)(HGLOBAL ghszFile, void* pstgForeign, HGLOBAL ghBuff,
                                  HGLOBAL ghszClass, HGLOBAL ghszSubset, PFN_RTF lpfnOut);
typedef FCE (*PFN_RtfToForeign32)(HGLOBAL ghszFile, void* pstgForeign, HGLOBAL ghBuff,
                                  HGLOBAL ghszClass, PFN_RTF lpfnIn);

#define NIB_CONVERTER_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
}
#endif

#endif
