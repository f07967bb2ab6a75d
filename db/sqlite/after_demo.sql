-- The planner's statistics of the demo rows.
ANALYZE;
