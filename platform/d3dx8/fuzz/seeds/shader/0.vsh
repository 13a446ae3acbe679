vs.1.0
mov oPos, v0
mov oT0.xy, v7
