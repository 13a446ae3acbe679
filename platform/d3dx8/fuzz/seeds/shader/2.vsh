vs.1.1
def c10, 1, 0.5, 0, 2
mov a0.x, v1.x
mov r0, c[a0.x + 5]
mad r0, r0, v0, -c10.xyzw
mov r2, v2
mov r1, v4
rcp r1.x, r0.w
mul oPos, r0, r1.x
dp3 r2.x, v3, c8
max r2.x, r2.x, c10.z
lit r3, r2
expp r4, r2.x
logp r4.y, r3.x
sge r5, r0, r1
slt oT1, r0, -r1.yzxw
frc r6.xy, v2
dst r7, r0, r1
min r8, r0, r2
rsq r9.w, r0.x
add oFog.x, r9.w, c1.x
mov oPts.x, c2.y
m3x3 oT2.xyz, v3, c12
