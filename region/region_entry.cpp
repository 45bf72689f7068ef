// written by the region work
