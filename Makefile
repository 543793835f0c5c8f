# Conveniences over ./run.sh, which does the work (and needs nothing but bash to start).
.PHONY: play test test-asan bench clean
play:
	./run.sh play $(ARGS)
test:
	./run.sh test
test-asan:
	./run.sh test-asan
bench:
	./run.sh bench $(ARGS)
clean:
	rm -rf build
