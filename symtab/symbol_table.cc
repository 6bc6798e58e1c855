// Placeholder until the symbol tables land.
