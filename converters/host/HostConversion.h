#pragma once
// The converter host's side of a conversion: loads the library, calls its entry points in
// the order the editor always has, and passes the RTF through the two callbacks, 4096
// bytes at a time, as frames on its output (import) or from its input (export).

#include "converters/ConverterApi.h"
#include "converters/ConverterHostProtocol.h"

namespace nib::host {

inline constexpr int32_t TransferSize = 4096;

// Runs the request; in and out are the pipe's descriptors. Returns the outcome to report.
HostResult runConversion(const ConversionRequest& request, int in, int out);

// The callbacks handed to the converter.
int32_t ImportRtfOut(int32_t count, int32_t percentDone);
int32_t ExportRtfIn(int32_t count, int32_t percentDone);

// Blocking frame I/O on a descriptor; false when the pipe broke.
bool writeFrame(int fd, char type, const QByteArray& payload);
bool readFrame(int fd, Frame& frame);

} // namespace nib::host
