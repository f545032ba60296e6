// The reference host's table of I/O units: unit number -> open file or
// in-memory buffer.  The host's routines (QVM_OPEN, QVM_CLOSE, the
// statement reader, ...) and the library's own I/O (KRXIO_*) share it, so
// a list-directed read continues exactly where the statement reader left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace refhost {

// ReadOld: an existing file, read only.  WriteNew: a new file (fails when
// it exists).  WriteUnknown: created or replaced.  ReadWrite: an existing
// file, read and written.
enum class OpenMode { ReadOld, WriteNew, WriteUnknown, ReadWrite };

// Open path on unit.  Returns 0 when opened, non-zero otherwise.
int unit_open(std::int64_t unit, const std::string& path, OpenMode mode, bool unformatted);
// Close a unit; del removes the file.  Returns 0 when closed.
int unit_close(std::int64_t unit, bool del = false);
bool unit_is_open(std::int64_t unit);
// Path of the file open on unit ("" when none or a buffer).
std::string unit_path(std::int64_t unit);
// Opened with FORM=UNFORMATTED (a record file).
bool unit_is_unformatted(std::int64_t unit);
// True when the last read on unit failed for a reason other than end of
// file (a read error, or the unit is not open).
bool unit_read_error(std::int64_t unit);

// Formatted lines.  read: false at end of file or on error.
bool unit_read_line(std::int64_t unit, std::string& line);
bool unit_write_line(std::int64_t unit, std::string_view line);

// Raw bytes of an unformatted unit.  read returns the bytes read.
std::size_t unit_read_bytes(std::int64_t unit, void* data, std::size_t n);
bool unit_write_bytes(std::int64_t unit, const void* data, std::size_t n);

// Tests: point a unit at an in-memory buffer; writes append to it and
// reads consume `input`.
void unit_attach_buffer(std::int64_t unit, std::string input = {});
std::string unit_buffer(std::int64_t unit);
// Forget every unit (closing open files) and restore the default
// purpose table and the units connected to standard output.
void unit_reset_all();

// A unit that is not open but connected to standard output takes its
// writes there (by default the STD, ERR and RPT units).  Opening a file
// or a buffer on it replaces the connection until that is closed.
void unit_connect_stdout(std::int64_t unit, bool on);

// Purpose -> unit number ("CFG", "LUN1", "RPT", "STD", "ERR"; trailing
// blanks and case are ignored).  -1 for a purpose the host does not know.
// Defaults: STD 6, ERR 7, RPT 8, CFG 11, LUN1 12.
std::int64_t unit_for_purpose(std::string_view purpose);
void set_purpose_unit(std::string_view purpose, std::int64_t unit);

}  // namespace refhost
