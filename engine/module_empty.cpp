// Compiled into engine folders that have no sources yet.
