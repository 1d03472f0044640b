# cmake -DINPUT=file -DOUTPUT=file -P write_sha256.cmake: writes INPUT's SHA-256, 64 hex digits, to OUTPUT.
file(SHA256 "${INPUT}" hash)
file(WRITE "${OUTPUT}" "${hash}")
