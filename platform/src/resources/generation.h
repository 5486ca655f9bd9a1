// Counts changes of the active resource table, so caches of found resources
// never hand out entries of a table that was replaced.
#pragma once

namespace platform {
unsigned resource_table_generation();
}
