#pragma once
// How a table came to be: read from its file, or the built-in minimal table because the
// file was missing or unusable (the log says why).
enum class TableStatus { Loaded, Missing, Broken };
