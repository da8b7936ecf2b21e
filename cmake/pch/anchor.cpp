// Makes the precompiled header of its target; nothing of its own.
