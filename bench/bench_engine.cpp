// Benchmarks of the reading engine.
