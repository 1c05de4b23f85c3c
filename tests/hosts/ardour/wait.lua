-- Loaded by the session scripts. Ardour carries out much of what a script
-- asks in its other threads (the process thread, the auto-connect thread),
-- some time later; wait_until polls for the result for up to 10 s instead of
-- sleeping a fixed time that a loaded machine can outlast, and returns
-- whether it came.
function wait_until(condition)
	for _ = 1, 1000 do
		if condition() then return true end
		ARDOUR.LuaAPI.usleep(10000)
	end
	return condition()
end
