/*
 * Formats level faults as single error lines; the overload taking a cell passes its column and row
 * to the other one, so both share the same wording.
 */
#include "board/level_fault.h"

#include "board/grid.h"
#include "platform/engine/log.h"

void LogLevelFault(std::string_view subject, int column, int row, std::string_view problem) {
  nw::Log::Errorf("level data: {} at column {}, row {} {}", subject, column, row, problem);
}

void LogLevelFault(std::string_view subject, const Grid* cell, std::string_view problem) {
  if (cell) {
    LogLevelFault(subject, cell->gridPosition.column, cell->gridPosition.row, problem);
    return;
  }
  nw::Log::Errorf("level data: {} {}", subject, problem);
}
