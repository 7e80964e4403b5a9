#include "engine/calculation.h"

DueDateCursor due_date_cursor;
