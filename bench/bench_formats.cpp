// Benchmarks of text loading and RTF parsing.
